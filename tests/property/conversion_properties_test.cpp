// Random sample files, valid and damaged, each converted in this process and held
// against the reference model: the same outcomes and progress, the same I/O
// error, the same output bytes (or the output left alone), and the sample file
// unchanged.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include "model_check.hpp"
#include "sample_generators.hpp"

namespace orvatel {
namespace {

using test_support::Bytes;

class ConversionProperties : public ::testing::Test {
 protected:
  test_support::ModelCheck check;
};

RC_GTEST_FIXTURE_PROP(ConversionProperties, ValidFilesConvertToTheModelsBytes, ()) {
  const Bytes sample = *test_support::ValidSampleFile();
  const std::string differences = check.Compare(sample);
  RC_ASSERT(test_support::Summary(check.model()) == std::string("Done"));
  RC_ASSERT(differences == std::string());
}

RC_GTEST_FIXTURE_PROP(ConversionProperties, DamagedFilesEndAsTheModelSays, ()) {
  const Bytes sample = *test_support::DamagedSampleFile();
  const std::string differences = check.Compare(sample);
  RC_TAG(test_support::Summary(check.model()));
  RC_ASSERT(differences == std::string());
}

}  // namespace
}  // namespace orvatel
