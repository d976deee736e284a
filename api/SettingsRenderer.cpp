/*
 * Renders settings as one text; the optional is dereferenced, so the walk must return true.
 */
#include "Renderers.h"
#include "TextSinks.h"

namespace Sonalith {

OutputBuffer renderSettings(const Vesk::XmlElement& root) {
    return *renderText([&root](auto& sink) { return renderSettingsTo(root, sink); });
}

}  // namespace Sonalith
