"""The user-interface strings of the program (ids 11 to 73 that the code asks for) and
the skin's fonts. Strings used as formats keep exactly the conversions the code fills
in: 38 %d; 40, 41, 44, 73 two %s; 43, 55, 68, 72 %s; 46 one number; 69 two
floating-point numbers; 50 and 52 the clip's path inside '...' (the build monitor
shortens only what is between the quotes); 53 and 57 the drive; 51 none."""

from skinlib import theme

STRINGS = {
    # Why a video file could not be added (the project picks the text by the failure).
    11: "The file was not found.",
    12: "The file is already in the project.",
    13: "The file holds no video that Orvelantrix can read.",
    15: "The file cannot be read. Its format is not supported, or the file is damaged.",
    28: "The video's picture size is not supported.",
    67: "There is not enough memory to open the file.",
    14: "Some files were not added",
    # Captions of message boxes.
    29: "Picture not imported",
    30: "Orvelantrix - Error",
    39: "Orvelantrix - Please confirm",
    42: "Output folder not cleared",
    47: "Orvelantrix",
    70: "Not enough free space",
    # Texts of the forms' message boxes.
    33: "This clip cannot be previewed. Its format may not be supported by the video player "
        "of this computer; it can still be put on the disc.",
    34: "The length is not valid. Type it as hours:minutes:seconds, for example 01:25:00.",
    # Clearing and creating the output folder.
    38: "Delete the %d DVD-Video files and folders that are already in the output folder?\n",
    40: "The file '%s' cannot be deleted: %s",
    41: "The folder '%s' cannot be deleted: %s",
    43: "The folder '%s' does not exist yet. Create it?",
    44: "The folder '%s' cannot be created: %s",
    69: "The output needs more room than is free: %.2f GB are free, but about %.2f GB are needed.\n"
        "Build anyway?",
    # The burn step: checks before a build, its progress and its end.
    45: "All done. The DVD was made successfully.",
    46: "The build did not finish (error code 0x%08X). The log file tells what went wrong.",
    48: "Choose the folder for the DVD-Video files:",
    49: "Ready. Choose what to make, then press Start.",
    50: "Making the chapter menu of '%s'",
    51: "Making the main menu",
    52: "Encoding '%s'",
    53: "Burning the disc in drive %s",
    54: "There is no writable disc in the burner. Insert a blank or rewritable DVD and try again.",
    55: "The disc in drive %s is not blank. Erase it and go on?",
    56: "There is nothing to make. Tick \"Build the DVD-Video folder\" or \"Burn it to a disc\", "
        "and add videos before building a folder.",
    57: "Erasing the disc in drive %s",
    58: "No burner is chosen. Wait until the burners have been found, then pick one.",
    59: "The output folder holds no DVD-Video files to burn. Build the folder first, or choose "
        "the folder that holds them.",
    60: "This disc cannot be test-written. Burn it for real?",
    61: "The disc will only be test-written: nothing is recorded on it. Go on?",
    62: "Stop the build that is running?",
    63: "Orvelantrix ran into a serious problem and has to close. The log file holds the details.",
    64: "A build is still running. Stop it and close Orvelantrix?",
    65: "The build was stopped.",
    71: "The DVD description could not be made from the project, so the build did not start. "
        "The log file tells what went wrong.",
    72: "The build could not be prepared: %s",
    73: "The program that makes the DVD ('%s') could not be started: %s",
    # The project.
    68: "Save the changes to '%s'?",
}


def build(skin):
    skin.strings.update(STRINGS)
    skin.fonts.extend(theme.FONTS)
