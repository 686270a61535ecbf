#pragma once

#include "updates/services.hpp"

namespace velmo::gtk {

// JSON objects read with json-glib.
class JsonGlibReader final : public updates::JsonReader {
public:
    updates::JsonTextMembers readObject(std::string_view json) const override;
};

} // namespace velmo::gtk
