// fuzz_seeds DIRECTORY: the dense tuning files of the tests, with LF and with
// CR LF line ends, as seeds for the workbench harness: the hand-written corpus
// holds no file large enough to outgrow a tree's first block. At most 400
// settings and 40 endpoints each, to keep the harness's inputs small.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "DenseDocuments.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIRECTORY\n");
        return 64;
    }
    for (testing_dense::DenseShape shape : testing_dense::kDenseShapes) {
        shape.settings = std::min<std::size_t>(shape.settings, 400);
        shape.endpoints = std::min<std::size_t>(shape.endpoints, 40);
        const std::string lf = testing_dense::denseDocument(shape).bytes;
        std::string crlf;  // the same lines ending in CR LF
        for (const char c : lf)
            crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        for (const auto& [suffix, bytes] :
             {std::pair{"", &lf}, std::pair{"-crlf", static_cast<const std::string*>(&crlf)}}) {
            const std::string name =
                std::string(argv[1]) + "/dense-" + shape.name + suffix + ".xml";
            std::ofstream out(name, std::ios::binary | std::ios::trunc);
            out << *bytes;
            if (!out) {
                std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", name.c_str());
                return 1;
            }
        }
    }
    return 0;
}
