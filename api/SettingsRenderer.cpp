#include "Renderers.h"
#include "TextSinks.h"

namespace Sonalith {

OutputBuffer renderSettings(const Vesk::XmlElement& root) {
    return *renderSized([&root](auto& sink) {
        renderSettingsTo(root, sink);
        return true;
    });
}

}  // namespace Sonalith
