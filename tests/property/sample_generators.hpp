#pragma once

#include <rapidcheck.h>

#include "sample_builder.hpp"

// Random sample files for the property tests: valid ones in every shape the
// converter must accept, and damaged ones made from them.
namespace orvatel::test_support {

// A sample file the converter must turn into a WAVE file: "SAMP" at 8, chunks in
// any order, one or two FRMT chunks (the first is PCM), extra chunks, the texts
// "DATA" and "FRMT" inside other chunks and inside the sample data (wherever they
// keep the file valid), lengths that lie, odd sizes, bytes after the last chunk.
rc::Gen<Bytes> ValidSampleFile();

// A valid sample file after one to four random injuries: cut short, bytes changed
// (the signature and the format byte among them), marker texts written over it,
// pieces removed or inserted.
rc::Gen<Bytes> DamagedSampleFile();

}  // namespace orvatel::test_support
