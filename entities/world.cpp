/*
 * Defines the one record behind every alias in entities/world.h.
 */
#include "entities/world.h"

World theWorld;
