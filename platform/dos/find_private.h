// Private to platform/dos: the wildcard test of directory searches and their reset.
#pragma once

#include <string_view>

namespace dos::detail {

// DOS wildcards on the 8.3 form: name and extension apart, '?' one character (or none
// at the end of a part), '*' the rest of the part; without regard to case.
bool wildcard_match(std::string_view pattern, std::string_view dos_name);

void forget_searches();

}  // namespace dos::detail
