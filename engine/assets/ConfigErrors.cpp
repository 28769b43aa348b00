/*
 * Turns the faults gathered by one Validate run into text, once in full for what() and once
 * shortened for callers that print the first field themselves.
 */
#include "engine/assets/ConfigErrors.h"

namespace engine {

std::string ConfigErrors::Describe() const {
    std::string out;
    for (const Fault& f : m_faults) {
        if (!out.empty())
            out += "; ";
        out += (f.field.empty() ? std::string("/") : f.field) + ": " + f.message;
    }
    return out;
}

ConfigInvalid::ConfigInvalid(const ConfigErrors& errors)
    : std::runtime_error(errors.Describe()),
      m_field(errors.empty() ? std::string() : errors.faults().front().field),
      m_errors(errors) {
    // Faults "/a: x" and "/b: y" become "x; /b: y" here, while what() keeps both fields.
    for (std::size_t i = 0; i < errors.faults().size(); ++i) {
        const ConfigErrors::Fault& f = errors.faults()[i];
        m_detail +=
            i == 0 ? f.message : "; " + (f.field.empty() ? std::string("/") : f.field) + ": " + f.message;
    }
}

}  // namespace engine
