#pragma once
// What every fuzz target shares: the pipe module initialised as the host does it, and a
// settings prefix of its own in a temporary folder, into which a target writes the file under test.
#include <cstddef>
#include <cstdint>
#include <string>

// Sends the module its initialise message once, with a fresh drawing as the working one.
void fuzzLoadPipeModule();

// The temporary prefix, made on the first call and named by CADHOST_PREFIX from then on.
const std::string& fuzzPrefix();

// Writes the bytes to a file of the prefix ("drive_c/krv/temp/x.ini"), making its folders;
// every other file written by earlier runs is left as it is.
void fuzzWritePrefixFile(const std::string& relativePath, const uint8_t* data, size_t size);
