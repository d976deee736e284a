#include "output/TuningOptions.h"

namespace Sonalith::Tool {

std::string shellWord(const std::string& text) {
    const bool plain = !text.empty() && text.find_first_not_of(
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789_.,:/@%+=-") == std::string::npos;
    if (plain)
        return text;
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string tuningOptions(const TuningQuery& q) {
    return "--endpoint-type " + shellWord(q.endpointType) + " --operating-mode " +
           shellWord(q.operatingMode) + " --brand " + shellWord(q.brand) + " --model " +
           shellWord(q.model) + " --profile " + shellWord(q.profileType);
}

Json criteriaJson(const TuningQuery& query, JsonStrings& strings) {
    Json criteria;
    criteria["endpoint_type"] = strings(query.endpointType);
    criteria["operating_mode"] = strings(query.operatingMode);
    criteria["brand"] = strings(query.brand);
    criteria["model"] = strings(query.model);
    criteria["profile"] = strings(query.profileType);
    return criteria;
}

}  // namespace Sonalith::Tool
