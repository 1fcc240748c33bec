// The services layer's global objects that need run-time work: one entry each for the
// ordered initializer list (app/initializers.cpp), and all of them (with those of the
// layers below) for programs that use services without the list.
#pragma once

void BuildEventGeneratorServer(); // tEventGeneratorServer, its timer and listener tables
void BuildDataValues();           // the data values registry (services/data/data_values.h), empty
void BuildSonarLogRecorder();     // tSonarLogRecorder
void BuildAudioEngine();          // the Audio package's engine (services/audio/audio_engine.h)
void BuildSerialServer();         // the SerialServer (services/serial/serial_server.h)

// The lower layers' globals, then every entry above; a second call leaves built objects
// alone.
void BuildServicesGlobals();
