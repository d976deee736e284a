// The reader with a chosen classifier, so that tests and fuzzers check every
// implementation the machine has, not only the one XmlElement::read picks.
#pragma once

#include "Classify.h"
#include "LargeBlock.h"
#include "XmlElement.h"

namespace Vesk::detail {

// XmlElement::read(parser) or, with an observer, read(parser, *observer),
// classifying the document's bytes with classify.
XmlElement::Ptr readWith(Parser& parser, ClassifyBlocks classify, ReadObserver* observer = nullptr);
// XmlElement::read(parser, document) with classify.
XmlElement::Ptr readWith(Parser& parser, ByteBlock& document, ClassifyBlocks classify);

}  // namespace Vesk::detail
