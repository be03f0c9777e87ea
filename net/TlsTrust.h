#pragma once

#include <QString>

namespace qob {

// Adds the CA certificates of a PEM file to the default TLS configuration, so
// that a service signed by that CA verifies. Errors are never ignored instead.
// Returns the number of certificates added.
int trustCaFile(const QString& pemPath);

// The build setting LUMORA_EXTRA_CA_FILE (empty: nothing is added), and no
// proxy for the service: loopback traffic must not be proxied.
void applyNetworkSettings();

} // namespace qob
