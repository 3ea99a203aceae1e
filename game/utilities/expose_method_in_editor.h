// A marker for scene tools: the method it names may be run from an editor. It does nothing at
// run time.
#pragma once

struct ExposeMethodInEditorAttribute {};
