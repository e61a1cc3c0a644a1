#pragma once

// The lights of the shared test project: one of every kind, with simulated modules at the
// light addresses (subnet 1, devices 10..16).
//
//   light_id  kind                room         module (device)  channels
//   1         0 on/off            Living Room  10 relay/dimmer   1
//   2         1 dimmer            Living Room  10 relay/dimmer   2
//   3         2 RGBW              Living Room  11 relay/dimmer   1 red, 2 green, 3 blue, 4 white
//   4         6 HSB colour        Living Room  12 HSB            1
//   5         7 scene area        Living Room  13 scene          area 1, scene 3
//   6         8 DT8               Living Room  14 DT8            1
//   7         2 RGB, no white     Kitchen      15 (red, green), 16 (blue)

#include "store/Records.h"
#include "support/TestProject.h"

struct TestLights
{
    enum Id { OnOff = 1, Dimmer = 2, Rgbw = 3, Hsb = 4, Scene = 5, Dt8 = 6, KitchenRgb = 7 };

    static constexpr int kSubnet = TestProject::kSubnet;
    static constexpr int kRelayModule = TestProject::kLightBase;      // 10
    static constexpr int kRgbwModule = TestProject::kLightBase + 1;   // 11
    static constexpr int kHsbModule = TestProject::kLightBase + 2;    // 12
    static constexpr int kSceneModule = TestProject::kLightBase + 3;  // 13
    static constexpr int kDt8Module = TestProject::kLightBase + 4;    // 14
    static constexpr int kKitchenRedGreen = TestProject::kLightBase + 5; // 15
    static constexpr int kKitchenBlue = TestProject::kLightBase + 6;  // 16
    static constexpr int kSceneNumber = 3;
};

// Writes the tbl_light rows (stored state: everything off, no version) and puts the modules
// on the simulated bus with their own state: on/off on, dimmer 40, RGBW 100/50/0/20, HSB
// brightness 80 hue 160 saturation 240, DT8 level 60 colour temperature 25, kitchen 10/20/30.
void addTestLights(TestProject& project);

// Puts the rows and the modules back as addTestLights left them (also answering again, with
// no fixed replies or handlers).
void resetTestLights(TestProject& project);

// The light of light_id as the item gets it, read from its main row (qFatal when missing).
light testLightRecord(int lightId);
