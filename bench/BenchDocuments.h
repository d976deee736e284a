// The documents the benchmarks run on, each made once on first use and kept in
// memory and in a file of a scratch directory that lives as long as the store.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "TuningDocument.h"

namespace SonalithBench {

struct BenchDocument {
    std::string bytes;
    std::string path;  // a file holding exactly bytes
    ProfileQuery typicalProfile;
};

// Which generator makes the documents of the size tables (TuningDocument.h).
enum class Shape { kExample, kDense };

class DocumentStore {
  public:
    explicit DocumentStore(Shape shape);
    ~DocumentStore();
    DocumentStore(const DocumentStore&) = delete;
    DocumentStore& operator=(const DocumentStore&) = delete;

    // A document of the store's shape of at least targetBytes, filed under label.
    const BenchDocument& tuning(const std::string& label, std::size_t targetBytes);
    // makeLargeProfileDocument(entries), filed under label.
    const BenchDocument& largeProfile(const std::string& label, std::size_t entries);

  private:
    const BenchDocument& keep(const std::string& label, TuningDocument document);

    Shape shape_;
    std::filesystem::path directory_;
    std::map<std::string, std::unique_ptr<BenchDocument>> documents_;
};

}  // namespace SonalithBench
