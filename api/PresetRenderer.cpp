#include "Renderers.h"
#include "TextSinks.h"

namespace Sonalith {

void renderPresets(const Vesk::XmlElement& block, OutputBuffer& buffer,
                   const ConstantTable& table) {
    BufferSink sink(buffer);
    renderBlock(block, table, sink);
}

}  // namespace Sonalith
