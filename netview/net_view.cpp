// Net drawing helpers.
