// request_target.h  the path and query of a request target, decoded in the order sent.
#pragma once

#include <string>

#include "demo_store.h"

namespace qvdemo {

// "%xx" sequences decoded; anything else kept. Bytes may be any value.
std::string PercentDecode(const std::string& text);

// The decoded path, without the line feeds the client may append ("add seperator").
std::string TargetPath(const std::string& target);

// The query fields in the order they were sent, decoded; a trailing line-feed separator
// is dropped from the last value. A field without '=' has an empty value.
Fields TargetQuery(const std::string& target);

// The first value of `name`, or empty.
std::string FieldValue(const Fields& fields, const std::string& name);

}  // namespace qvdemo
