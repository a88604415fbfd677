#!/usr/bin/env python3
"""Checks that the source folders keep their layering.

Each library folder names what it links in its CMakeLists.txt
(add_library / target_link_libraries). A source file may include headers
of its own folder and of the folders its libraries link, directly or
through what those link. Project headers must not include each other in a
circle.

    tools/check_layering.py [ROOT]     check the tree at ROOT (default: ..)
    tools/check_layering.py --self-test

Exit status 0 when the tree is clean, 1 with one line per fault otherwise.
"""
import os
import re
import shutil
import sys
import tempfile

SOURCE_EXT = (".h", ".cpp")
# Folders that are not libraries of the product: they may include anything.
SKIPPED = {"tests", "bench", "fuzz", "build", "tools", "docs", ".git", ".ci"}

ADD_LIBRARY = re.compile(r"add_library\(\s*([A-Za-z0-9_]+)")
ADD_EXECUTABLE = re.compile(r"add_executable\(\s*([A-Za-z0-9_]+)")
LINK = re.compile(r"target_link_libraries\(\s*([A-Za-z0-9_${}]+)([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def strip_cmake_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def read_folders(root):
    """Returns ({folder: set of linked library names}, {library: folder})."""
    links, owner = {}, {}
    for folder in sorted(os.listdir(root)):
        path = os.path.join(root, folder, "CMakeLists.txt")
        if folder in SKIPPED or not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            text = strip_cmake_comments(f.read())
        targets = ADD_LIBRARY.findall(text) + ADD_EXECUTABLE.findall(text)
        if not targets:
            continue
        for t in targets:
            owner[t] = folder
        linked = links.setdefault(folder, set())
        for target, rest in LINK.findall(text):
            if target in targets:
                linked.update(w for w in rest.split() if w.startswith("vx_"))
    return links, owner


def reachable(links, owner):
    """The folders each folder may include: itself and what it links, transitively."""
    direct = {f: {owner[l] for l in libs if l in owner} for f, libs in links.items()}
    out = {}
    for folder in direct:
        seen, todo = {folder}, [folder]
        while todo:
            for nxt in direct.get(todo.pop(), ()):
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        out[folder] = seen
    return out


def sources(root, folder):
    base = os.path.join(root, folder)
    for dirpath, _, files in os.walk(base):
        for name in sorted(files):
            if name.endswith(SOURCE_EXT):
                full = os.path.join(dirpath, name)
                yield os.path.relpath(full, root).replace(os.sep, "/"), full


def includes_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def check(root):
    links, owner = read_folders(root)
    allowed = reachable(links, owner)
    faults = []
    graph = {}  # header -> project headers it includes
    for folder in sorted(links):
        for rel, full in sources(root, folder):
            deps = []
            for inc in includes_of(full):
                top = inc.split("/", 1)[0]
                if "/" not in inc or top not in links:
                    continue  # a system header or a generated one
                if top not in allowed[folder]:
                    faults.append(f"{rel}: includes {inc}, but {folder}/ does not link {top}/")
                deps.append(inc)
            if rel.endswith(".h"):
                graph[rel] = [d for d in deps if d.endswith(".h")]
    faults.extend(find_cycles(graph))
    return faults


def find_cycles(graph):
    """One line for each include circle among the headers."""
    faults, state, stack = [], {}, []
    reported = set()

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in graph.get(node, ()):
            if state.get(nxt) == 1:
                cycle = stack[stack.index(nxt):] + [nxt]
                key = frozenset(cycle)
                if key not in reported:
                    reported.add(key)
                    faults.append("include circle: " + " -> ".join(cycle))
            elif nxt in graph and state.get(nxt) is None:
                visit(nxt)
        stack.pop()
        state[node] = 2

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if state.get(node) is None:
            visit(node)
    return faults


def self_test():
    """A small tree: clean, then with a planted include and a planted circle."""
    tmp = tempfile.mkdtemp(prefix="layering-")
    try:
        def write(rel, text):
            path = os.path.join(tmp, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)

        write("low/CMakeLists.txt", "add_library(vx_low STATIC A.cpp)\n")
        write("low/A.h", "#pragma once\n#include <vector>\n")
        write("mid/CMakeLists.txt", "add_library(vx_mid STATIC B.cpp)\ntarget_link_libraries(vx_mid PUBLIC vx_low)\n")
        write("mid/B.h", '#pragma once\n#include "low/A.h"\n')
        write("top/CMakeLists.txt", "add_library(vx_top STATIC C.cpp)\ntarget_link_libraries(vx_top PUBLIC vx_mid)\n")
        write("top/C.cpp", '#include "low/A.h"\n#include "mid/B.h"\n')
        assert check(tmp) == [], check(tmp)

        write("low/A.cpp", '#include "top/C.h"\n')
        faults = check(tmp)
        assert faults == ["low/A.cpp: includes top/C.h, but low/ does not link top/"], faults

        os.remove(os.path.join(tmp, "low/A.cpp"))
        write("mid/D.h", '#pragma once\n#include "mid/E.h"\n')
        write("mid/E.h", '#pragma once\n#include "mid/D.h"\n')
        faults = check(tmp)
        assert len(faults) == 1 and faults[0].startswith("include circle: mid/D.h -> mid/E.h"), faults
    finally:
        shutil.rmtree(tmp)
    print("layering self-test passed")
    return 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root)
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} layering fault(s)")
        return 1
    print("layering: every include follows the links")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
