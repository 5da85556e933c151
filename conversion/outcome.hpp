#pragma once

namespace orvatel {

// How a conversion run that did not fail ended. An empty file is reported as
// Empty and then NotValid.
enum class Outcome { Empty, NotValid, NotPcm, Done };

}  // namespace orvatel
