// The service windows the window factory makes: the factory test page, the test windows
// it walks through and the service pages.
#pragma once

// Gives the factory's rows of the service windows their makers (app/'s initializers).
void InstallServiceWindowClasses();
