/*
 * Gives each animal kind a fixed number from 0 to 7.
 */
#pragma once

enum class AnimalKind { Cow = 0, Giraffe = 1, Zebra = 2, Ostrich = 3, Elephant = 4, Gemsbok = 5, Peacock = 6, Rhino = 7 };
