#pragma once

#include <span>
#include <string>

#include "conversion_model.hpp"

namespace orvatel::test_support {

// Converts a sample file in this process, over files in memory, exactly as the
// program would, and holds everything observable against the reference model:
// the outcomes reported and the progress shown, the I/O error's code, the
// output file's bytes (or that an earlier one was left alone), and that the
// sample file was not changed.
class ModelCheck {
 public:
  // Empty when the run agreed with the model; otherwise what differed.
  std::string Compare(std::span<const std::byte> sample);

  // The model's verdict on the last sample compared.
  const ModelResult& model() const noexcept { return model_; }

 private:
  ModelResult model_;
};

// "Done", "NotPcm", "I/O error 100" and so on: a model result in a word or two.
std::string Summary(const ModelResult& result);

}  // namespace orvatel::test_support
