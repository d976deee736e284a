/*
 * Makes each benchmark document on the first request for its label, keeps it in memory and writes
 * its bytes to a file in a scratch directory that the store removes when it is destroyed. Later
 * requests with that label get the same object, whichever of the two public lookups asks.
 */
#include "BenchDocuments.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <utility>

namespace SonalithBench {

DocumentStore::DocumentStore(Shape shape) : shape_(shape) {
    std::random_device seed;
    directory_ = std::filesystem::temp_directory_path() /
                 ("sonalith-bench-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(directory_);
}

DocumentStore::~DocumentStore() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

const BenchDocument& DocumentStore::tuning(const std::string& label, std::size_t targetBytes) {
    // The label alone is the key: a hit returns the earlier document whatever targetBytes says.
    const auto found = documents_.find(label);
    if (found != documents_.end())
        return *found->second;
    return keep(label, shape_ == Shape::kExample ? makeExampleShapedDocument(targetBytes)
                                                 : makeDenseDocument(targetBytes));
}

const BenchDocument& DocumentStore::largeProfile(const std::string& label, std::size_t entries) {
    const auto found = documents_.find(label);
    if (found != documents_.end())
        return *found->second;
    return keep(label, makeLargeProfileDocument(entries));
}

const BenchDocument& DocumentStore::keep(const std::string& label, TuningDocument document) {
    auto kept = std::make_unique<BenchDocument>();
    kept->bytes = std::move(document.bytes);
    kept->typicalProfile = std::move(document.typicalProfile);
    kept->path = (directory_ / (label + ".xml")).string();
    std::ofstream out(kept->path, std::ios::binary | std::ios::trunc);
    out.write(kept->bytes.data(), static_cast<std::streamsize>(kept->bytes.size()));
    out.close();
    // Checked after close(), because buffered bytes may fail to reach the file only then.
    if (!out)
        throw std::runtime_error("cannot write " + kept->path);
    // The map owns the document through a pointer, so the returned reference stays good as more
    // documents are added.
    return *(documents_[label] = std::move(kept));
}

}  // namespace SonalithBench
