// pellinor-study: where and when machine formats decide an escape wrongly,
// against a reference in Arb balls that proves each answer or says it could not.
//   pellinor-study [--corner X,Y | --center X,Y] [--pitch P] [--grid WxH] [--rounds N]
//                  [--formats LIST] [--max-bits B] [--jobs N] [--out FOLDER]
#include <string>
#include <vector>

#include "standard_descriptors.h"
#include "study_run.h"

int main(int argc, char** argv) {
  open_closed_standard_descriptors();
  return run_study(std::vector<std::string>(argv + 1, argv + argc));
}
