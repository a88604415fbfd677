/*
 * Registers CSnapTestOb's class information so that design files can name the class.
 */
#include "support/SnapTestOb.h"

VX_IMPLEMENT_SERIAL(CSnapTestOb, CHyperOb, 0)

void CSnapTestOb::Register() { CClassRegistry::Instance().Register(classInfo); }
