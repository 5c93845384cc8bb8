/*
 * Gives the base class a payment call that does nothing.
 */
#include "SDK/SDKBase.h"

void SDKBase::Pay(std::string, std::string, std::string, std::string, double, std::string) {}
