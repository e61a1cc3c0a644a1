// Shell library: filled as the shell lands.
