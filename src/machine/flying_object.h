#pragma once
// One object that the machine or the falling-bonus manager launches (missile, shell, bullet,
// mill, bomber, wave, ion beam, ...), kept in the machine's list. So far only the record's
// place; its fields, flight and drawing join it with the flying objects.

struct CFlyingObject {
    int type = 0;  // 0..8
};
