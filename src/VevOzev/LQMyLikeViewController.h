#pragma once

#include "ViewController.h"

// A spare, empty screen of the rooms tab.
class LQMyLikeViewController : public ui::ViewController
{
};
