// The seven exported functions. Each catches every failure at this boundary and
// reports it only through its result: no exception reaches the host.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ConstantTable.h"
#include "FormatBounded.h"
#include "HeaderQueries.h"
#include "OutputBuffer.h"
#include "Parser.h"
#include "Renderers.h"
#include "StringUtil.h"
#include "TreeBuffer.h"
#include "TuningHandle.h"
#include "XmlElement.h"
#include "sonalith.h"

namespace {

using Vesk::XmlElement;

// Inside the library a handle is a TuningHandle: the tree, and the tables
// ParseTuningData makes of it on its first call.
const Sonalith::TuningHandle* handleOf(const SonalithTuningFile* handle) {
    return reinterpret_cast<const Sonalith::TuningHandle*>(handle);
}
// A null handle gives a null tree, which isDeviceData turns down, so ParseSettings and
// ParseTuningData need no null check of their own.
const XmlElement* treeOf(const SonalithTuningFile* handle) {
    return handle ? &handleOf(handle)->root() : nullptr;
}

// Lets every exception through, so both callers run it inside a try. They also turn a null path
// away first, since a std::string cannot be made from one.
XmlElement::Ptr openTree(const char* path) {
    const std::string name(path);
    XmlElement::Ptr root;
    {
        // The block is declared before the parser that reads from it, so the parser is destroyed
        // first.
        Vesk::detail::ByteBlock bytes =
            Vesk::StringUtil::readFileBlock(name, Vesk::detail::TreeBuffer::frontFor);
        Vesk::Parser parser(bytes.data(), bytes.size());
        root = XmlElement::read(parser, bytes);
    }  // the tree holds what it keeps of the file's bytes, in the file's block
    return root;
}

bool isDeviceData(const XmlElement* root) {
    return root && Sonalith::isDeviceData(*root);
}

// The header queries: the tree of path if it is a tuning file, else nothing.
XmlElement::Ptr openDeviceData(const char* path) {
    if (!path)
        return nullptr;
    try {
        XmlElement::Ptr root = openTree(path);
        if (isDeviceData(root.get()))
            return root;
    } catch (...) {
    }
    // Reached after an exception and for a tree of another kind alike: the caller sees only that
    // there is nothing to read.
    return nullptr;
}

// A header without the value leaves buffer untouched, while a value too long for it leaves an
// empty string. The text is passed on as a C string, its length dropped, so the view must have a
// NUL behind it.
void writeHeader(const XmlElement& root, Sonalith::HeaderValue which, char* buffer, int32_t size) {
    if (const std::optional<std::string_view> text = Sonalith::headerText(root, which))
        Sonalith::formatBounded(buffer, size, "%s", {text->data()});
}

}  // namespace

extern "C" {

SONALITH_API SonalithTuningFile* SONALITH_CALL OpenTuningFile(const char* path) {
    if (!path)
        return nullptr;
    try {
        XmlElement::Ptr root = openTree(path);
        // The kind of file is not checked here: one that is no tuning file still gets a handle,
        // and the parse functions then return null for it.
        return reinterpret_cast<SonalithTuningFile*>(new Sonalith::TuningHandle(std::move(root)));
    } catch (...) {
        return nullptr;
    }
}

SONALITH_API void SONALITH_CALL CloseTuningFile(SonalithTuningFile* handle) {
    // The cast back to TuningHandle lets its destructor run and free the tree and tables; a null
    // handle is a no-op.
    delete handleOf(handle);
}

// Takes back the texts that ParseSettings and ParseTuningData hand to the host.
SONALITH_API void SONALITH_CALL FreeBuffer(char* buffer) {
    Sonalith::freeText(buffer);
}

SONALITH_API void SONALITH_CALL GetFormatVersion(const char* path, char* buffer, int32_t size) {
    const XmlElement::Ptr root = openDeviceData(path);
    if (root)
        writeHeader(*root, Sonalith::HeaderValue::kFormatVersion, buffer, size);
}

SONALITH_API void SONALITH_CALL GetBrandAndModel(const char* path, char* brand, int32_t brandSize,
                                                 char* model, int32_t modelSize) {
    const XmlElement::Ptr root = openDeviceData(path);
    if (!root)
        return;
    // One reading of the file serves both values, and each is written on its own: a brand too long
    // for its buffer does not keep the model from being written.
    writeHeader(*root, Sonalith::HeaderValue::kBrand, brand, brandSize);
    writeHeader(*root, Sonalith::HeaderValue::kModel, model, modelSize);
}

SONALITH_API char* SONALITH_CALL ParseSettings(const SonalithTuningFile* handle) {
    const XmlElement* root = treeOf(handle);
    if (!isDeviceData(root))
        return nullptr;
    try {
        // release() gives the text up to the host, which then has to return it through FreeBuffer.
        return Sonalith::renderSettings(*root).release();
    } catch (...) {
        return nullptr;
    }
}

SONALITH_API char* SONALITH_CALL ParseTuningData(const SonalithTuningFile* handle,
                                                 const char* endpointType,
                                                 const char* operatingMode, const char* brand,
                                                 const char* model, const char* profileType) {
    const XmlElement* root = treeOf(handle);
    if (!isDeviceData(root))
        return nullptr;
    if (!endpointType || !operatingMode || !brand || !model || !profileType)
        return nullptr;
    try {
        // Inside the try because the first call builds the tables, and a failure there must come
        // back as null.
        const Sonalith::TuningTables& tables = handleOf(handle)->tables();
        std::optional<Sonalith::OutputBuffer> text = Sonalith::renderTuningProfile(
            tables.profiles, {endpointType, operatingMode, brand, model, profileType},
            tables.constants);
        return text ? text->release() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

}  // extern "C"
