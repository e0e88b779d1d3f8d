#pragma once

// The student files of the working folder: NAMES.VBT, SCORES.VBT, and the
// changes a visit of the names editor makes to both.

#include "students/NameChanges.h"
#include "students/NamesFile.h"
#include "students/ScoresFile.h"
#include "students/StudentRecords.h"
