#pragma once

// RGB <-> HSL conversions. The plain forms use hue 0-360 and saturation/lightness 0-100;
// RGB2HSL/HSL2RGB use the 0-240 scale of the colour lights.

struct tagCOLOR_RGB
{
    unsigned char r;
    unsigned char g;
    unsigned char b;
};

struct tagCOLOR_HSL
{
    float h;
    float s;
    float l;
};

void RGBtoHSL(const tagCOLOR_RGB* rgb, tagCOLOR_HSL* hsl);
void HSLtoRGB(const tagCOLOR_HSL* hsl, tagCOLOR_RGB* rgb);
void RGB2HSL(unsigned char r, unsigned char g, unsigned char b, float* h, float* s, float* l);
void HSL2RGB(float h, float s, float l, unsigned char* r, unsigned char* g, unsigned char* b);
