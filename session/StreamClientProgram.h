#pragma once

#include <QString>

// The streaming client program: the build setting LUMORA_STREAM_CLIENT, or,
// when it is empty, "qelvo/qelvo" in the folder of the client's executable.
QString streamClientProgram();
// Tests start a stand-in instead; an empty text returns to the setting.
void setStreamClientProgramForTesting(const QString& program);
