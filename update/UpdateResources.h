#pragma once

// The update dialogs' pictures, registered on first use.
void ensureUpdateResources();
