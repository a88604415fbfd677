// The generated big design of bench/BigDesign.h as a design file, written
// once per bench run into a temporary folder and reused by every bench of
// the run that reads it (the command line, loading). Making the 50,000
// object design takes minutes while every connector's update walks the
// page's snap points; with VX_BENCH_DESIGN_DIR set the files go to that
// folder and are reused from there when present (`./vx bench` points all
// its benches at one folder for the run; delete files kept by hand when
// bench/BigDesign.h changes).
//
//     const std::string& path = vxbench::BigDesignFile(10000);
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/BigDesign.h"
#include "model/HyperOleDoc.h"

namespace vxbench {

// The folder the bench run writes its files to; removed when the run ends.
inline const std::string& BenchDir() {
    static QTemporaryDir dir;
    static const std::string path = dir.path().toStdString();
    return path;
}

// Where the generated designs go: VX_BENCH_DESIGN_DIR when set (kept),
// else the run's folder.
inline std::string DesignDir() {
    const QString kept = qEnvironmentVariable("VX_BENCH_DESIGN_DIR");
    if (kept.isEmpty()) return BenchDir();
    QDir().mkpath(kept);
    return kept.toStdString();
}

// The design of `n` objects (MakeDesign, built as a read design would be,
// so 50,000 objects take seconds) saved as `big-N.vxw`. A design that
// cannot be written ends the run: every figure would be meaningless.
inline const std::string& BigDesignFile(int n) {
    static std::map<int, std::string> files;
    std::string& path = files[n];
    if (path.empty()) {
        path = DesignDir() + "/big-" + std::to_string(n) + ".vxw";
        if (QFileInfo::exists(QString::fromStdString(path))) return path;
        CMyDoc doc;
        MakeDesign(doc.mainPage(), n, true);
        if (const std::string err = doc.SaveToFile(path); !err.empty()) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), err.c_str());
            std::exit(1);
        }
    }
    return path;
}

}  // namespace vxbench
