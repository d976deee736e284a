// fuzz_seeds DIRECTORY: dense tuning files of each shape at a few small sizes,
// with LF and with CR LF line ends, as seeds for the workbench harness: the
// hand-written corpus holds no file large enough to outgrow a tree's first
// block.
#include <cstdio>
#include <fstream>
#include <string>

#include "DenseDocument.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIRECTORY\n");
        return 64;
    }
    using namespace testing_dense;
    for (const DenseShape shape : kDenseShapes) {
        for (const std::size_t size : {std::size_t{3000}, std::size_t{12000}}) {
            for (const char* lineEnd : {"\n", "\r\n"}) {
                const std::string name = std::string(argv[1]) + "/dense-" + denseShapeName(shape) +
                                         "-" + std::to_string(size) + (lineEnd[1] ? "-crlf" : "") +
                                         ".xml";
                const DenseDocument document = makeDenseDocument(shape, size, lineEnd);
                std::ofstream out(name, std::ios::binary | std::ios::trunc);
                out << document.bytes;
                if (!out) {
                    std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", name.c_str());
                    return 1;
                }
            }
        }
    }
    return 0;
}
