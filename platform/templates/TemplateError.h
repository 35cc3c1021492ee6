#pragma once

#include <string>

#include "platform/core/Resources.h"

namespace engine {

// Bad authored data in a template, a scene or an asset. The message names the file, the object
// path inside it and the field, so an author can go straight to the mistake.
class TemplateError : public ContentError {
public:
    TemplateError(std::string file, std::string objectPath, std::string field,
                  const std::string& what);

    const std::string& File() const { return file_; }
    // "Root/Body/Gun"; empty for an asset or for the file as a whole.
    const std::string& ObjectPath() const { return objectPath_; }
    // "speed", "stats.range", "targets[2]"; empty when the fault is not in a field.
    const std::string& Field() const { return field_; }

private:
    std::string file_;
    std::string objectPath_;
    std::string field_;
};

}  // namespace engine
