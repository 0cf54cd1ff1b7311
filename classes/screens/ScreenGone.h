#pragma once
// A screen closed by any way (its back button, the home button, a pop by code) takes its
// requests and the loading indicator it showed with it: an answer that comes later finds no
// screen, and nothing is left covering the one now shown. Called from viewDidDisappear.
class MyNavigationViewController;

void releaseIfGone(MyNavigationViewController& screen);
