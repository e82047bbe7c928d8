// The program's built-in pictures, as the resources ":/pictures/<name>".
#pragma once

// Registers the picture resources; call once before the first picture is
// loaded (the resources live in a static library).
void nvInitPictures();
