// The graphics layer's global objects that need run-time work: one entry each for the
// ordered initializer list (app/initializers.cpp), and all of them (with those of the
// layers below) for programs that use graphics without the list.
#pragma once

void BuildEmbeddedFonts();   // the font table over the embedded font data
void BuildImageGroups();     // the image group table (filled when resources load)
void BuildGraphicsServer();  // tGraphicsServer: palette, schemes and display flags

// The lower layers' globals, then every entry above; a second call leaves built objects
// alone.
void BuildGraphicsGlobals();
