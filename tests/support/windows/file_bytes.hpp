#pragma once

#include <filesystem>
#include <span>

#include "sample_builder.hpp"

// Whole files by their wide names (any name Windows can hold), for the tests'
// fixtures and the checks of what a run left.
namespace orvatel::test_support {

// Creates or replaces the file, making the folders on its way; throws on failure.
void WriteBytes(const std::filesystem::path& file, std::span<const std::byte> bytes);
// Throws when the file cannot be read.
Bytes ReadBytes(const std::filesystem::path& file);

}  // namespace orvatel::test_support
