/*
 * Builds the one-line message of a content fault from whichever parts of its location are known.
 */
#include "platform/templates/TemplateError.h"

namespace engine {

namespace {
std::string Compose(const std::string& file, const std::string& objectPath,
                    const std::string& field, const std::string& what) {
    // For example: templates/Slime.json: object "Slime/Body", field "speed": expected a number.
    // Empty parts drop out.
    std::string m = file.empty() ? std::string("(no file)") : file;
    if (!objectPath.empty()) m += ": object \"" + objectPath + "\"";
    if (!field.empty()) m += (objectPath.empty() ? ": field \"" : ", field \"") + field + "\"";
    return m + ": " + what;
}
}  // namespace

// The base is initialised first, so Compose reads the strings before they are moved into the
// members.
TemplateError::TemplateError(std::string file, std::string objectPath, std::string field,
                             const std::string& what)
    : ContentError(Compose(file, objectPath, field, what)),
      file_(std::move(file)),
      objectPath_(std::move(objectPath)),
      field_(std::move(field)) {}

}  // namespace engine
