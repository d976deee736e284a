// A document read into a tree for the tests of what is made from trees, with
// the bytes kept beside it.
#pragma once

#include <string>

#include "Parser.h"
#include "XmlElement.h"

namespace testing_tree {

struct ParsedTree {
    explicit ParsedTree(const std::string& document) : bytes(document) {
        Vesk::Parser parser(bytes.data(), bytes.size());
        root = Vesk::XmlElement::read(parser);
    }
    std::string bytes;
    Vesk::XmlElement::Ptr root;
};

}  // namespace testing_tree
