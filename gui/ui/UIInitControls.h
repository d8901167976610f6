// Start-up of the system's common controls, once, before the first window is made.
#pragma once

bool UIInitControls();
