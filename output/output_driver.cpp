/*
 * Defines the one conversion record that pass and drivers share.
 */
#include "output/output_driver.h"

StereoPass stereoPass;
