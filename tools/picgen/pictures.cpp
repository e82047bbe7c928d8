/*
 * Registers the picture resources from a global function, because Q_INIT_RESOURCE cannot be used
 * inside a namespace.
 */
#include "pictures.h"

#include <QtGlobal>

void nvInitPictures()
{
    Q_INIT_RESOURCE(pictures);
}
