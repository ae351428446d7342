#pragma once
// The descriptions of the assessment pages, one function per page. Each
// description is built once and lives as long as the program.

#include "assessment/page_description.h"

namespace quarn {

// The standing tests.
const PageDescription& footStructurePage();
const PageDescription& kneePositionPage();
const PageDescription& levelPelvisPage();

}  // namespace quarn
