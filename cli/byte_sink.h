// Where a file's bytes go as they are made: an output file, or memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

using ByteSink = std::function<void(const uint8_t* data, std::size_t n)>;
