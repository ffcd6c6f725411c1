#pragma once
// The main-window test driver; filled in with the command sets.
