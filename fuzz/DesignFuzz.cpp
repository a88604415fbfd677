// Fuzz target: the bytes are a design file (see ReadWrite.h), or a bitmap
// file image when they start with "BM" (see BmpFuzz.h), or a catalogue file
// when they start with "HCAT" (see CatalogueFuzz.h), or the clipboard's
// private block behind the mark "VXOB" (see ClipFuzz.h), or font tables to
// subset for PDF behind "TTFS" (see FontFuzz.h). Run by `./vx fuzz`.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "fuzz/BmpFuzz.h"
#include "fuzz/CatalogueFuzz.h"
#include "fuzz/ClipFuzz.h"
#include "fuzz/FontFuzz.h"
#include "fuzz/ReadWrite.h"
#include "fuzz/Readers.h"
#include "shapes/ShapeClasses.h"
#include "uml/UmlClasses.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The command line reads designs under a core application object.
    static QCoreApplication app(*argc, *argv);
    // Every class a design may name, the embedded objects (CHyperOleOb and
    // its CHyperOleItem with the storage image) among them.
    RegisterModelClasses();
    RegisterShapeClasses();
    RegisterCatalogueClasses();
    RegisterUmlClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problem;
    switch (vxfuzz::ReaderFor(data, size)) {
        case vxfuzz::Reader::kCatalogue: problem = vxfuzz::CheckCatalogue(data, size); break;
        case vxfuzz::Reader::kBitmap: problem = vxfuzz::CheckBmp(data, size); break;
        case vxfuzz::Reader::kObjectBlock: problem = vxfuzz::CheckObjectBlock(data + 4, size - 4); break;
        case vxfuzz::Reader::kFontTables: problem = vxfuzz::CheckFontSubset(data + 4, size - 4); break;
        case vxfuzz::Reader::kDesign: problem = vxfuzz::ReadAndWriteAgain(data, size); break;
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
